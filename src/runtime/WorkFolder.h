#pragma once
// A folder that one run of the program fills with files only it needs for
// a while (the live install's empty tables and what it asks of the
// handheld). It is named <stem>.XXXXXX.kemwork (six letters or digits) in
// the folder given, so that one a killed run left behind can be told by its
// name alone: the start removes such folders (RemoveLeft) and nothing else,
// and the object removes its own folder when it goes.
#include <QString>
#include <QStringList>

namespace workfolder {

class Folder {
 public:
  Folder() = default;
  ~Folder() { Remove(); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // A new, empty folder in parent (made too where it is missing). False,
  // and *why naming the folder it could not make, when it cannot be made.
  bool Make(const QString& parent, const QString& stem, QString* why);
  bool Made() const { return !path_.isEmpty(); }
  QString Path() const { return path_; }
  QString FilePath(const QString& name) const;
  // The folder goes, with everything in it.
  void Remove();

 private:
  QString path_;
};

// Whether a folder name (no path) is the name of a Folder.
bool IsWorkFolderName(const QString& name);

// Removes the work folders left in parent, whole; the paths removed.
QStringList RemoveLeft(const QString& parent);

}  // namespace workfolder

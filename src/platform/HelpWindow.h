#pragma once
// The help window: contents, index and search beside the topic shown.
#include <QTextBrowser>
#include <QWidget>

#include "HelpFile.h"

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace hh {

// Shows the topics of one help file; links between topics stay inside it.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit HelpBrowser(const helpfile::Archive* archive, QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  const helpfile::Archive* archive_;
};

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  HelpWindow(const QString& path, helpfile::Archive archive);

  const QString& Path() const { return path_; }
  const helpfile::Archive& Archive() const { return archive_; }

  void ShowContents();
  void ShowIndex();
  // Shows the search page; with execute, lists the topics holding every
  // word of query.
  void ShowSearch(const QString& query, bool execute);
  // Shows a topic of the file (name without regard to case, an anchor
  // after "#" allowed); false when the file has no such topic.
  bool ShowTopic(const QString& topic);
  QString CurrentTopic() const;
  // Topics whose text holds every word of query, best first.
  QStringList Search(const QString& query) const;

  QTabWidget* tabs = nullptr;
  QTreeWidget* contentsTree = nullptr;
  QLineEdit* indexEdit = nullptr;
  QListWidget* indexList = nullptr;
  QLineEdit* searchEdit = nullptr;
  QListWidget* searchList = nullptr;
  HelpBrowser* browser = nullptr;

 protected:
  // Escape closes the window, as it closes the program's windows.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void FillContents();
  void FillIndex(const QString& filter);
  void RunSearch();
  void OpenListItem(QListWidget* list);
  void SelectInContents(const QString& topic);

  QString path_;
  helpfile::Archive archive_;
  QString current_;
};

}  // namespace hh

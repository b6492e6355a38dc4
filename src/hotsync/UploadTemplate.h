#pragma once
// Upload templates: "<name>.ust" in the upload template folder, one line per
// upload group in the order of the upload form's six boxes.
#include <QList>
#include <QString>
#include <QStringList>

#include "hotsync/TableSelectTemplate.h"

namespace UploadTemplate {

// The groups in file and box order: chkOrHdr, chkAudtH, chkAudHH, chkPrn,
// chkCust, chkItem.
enum Group { Orders, Audits, HandheldTotals, PrintSpooler, Customers, Items, GroupCount };

// The group captions of the string table, in Group order.
QStringList Captions();

// ".ust": the listing pattern of the string table without its "*".
QString Extension();

// The template names of folder (file names less their extension), in
// alphabetical order, case ignored.
QStringList List(const QString& folder);

// The index of the first entry equal to name, case ignored; -1 for none.
int FindEntry(const QStringList& entries, const QString& name);

using Result = TableSelectTemplate::Result;

// Reads the template name into boxes (GroupCount values). Groups without a
// line keep their values; a line whose value a box cannot hold ends the
// reading there. An empty name reads nothing (NoName).
Result Read(const QString& folder, const QString& name, QList<int>* boxes);

// Writes the six lines under name. A name that differs only in case from an
// existing template rewrites that template's file. When entries lacks the
// name it is put first. An invalid name writes nothing (InvalidName); a
// failed write leaves the old file (Failed, error says why).
Result Save(const QString& folder, const QString& name, const QList<int>& boxes,
            QStringList* entries, QString* error);

// Deletes the template file of name; nothing else. Missing when there is no
// such file, InvalidName for a name that cannot be a template's, Failed when
// the file stays (the form then ends the deletion without a word).
Result Remove(const QString& folder, const QString& name, QString* error);

// The message for a Read or Save result that the operator must be told of
// (an invalid name, a failed write); empty for the results that end silently.
QString Message(Result result, const QString& name, const QString& error);

}  // namespace UploadTemplate

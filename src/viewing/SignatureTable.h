#pragma once
// The signature viewer's work table SIGN.DBF: a copy of the order headers
// reduced to the orders whose signature picture <order code>.bmp is in the
// Images folder. The order header table itself is only read.
#include <QString>

class DBFEdit;

namespace signatures {

// The picture of an order code (blanks around it trimmed), or an empty
// text when the code is no plain file name (a separator, "..", a control
// character) or no such file exists.
QString PicturePath(const QString& orderCode);

// Copies KEMORHDR.DBF over SIGN.DBF through a temporary file beside it. A
// work table left from an earlier opening is removed first, so that a
// failed copy never leaves it to be shown. False with the reason in *error.
bool MakeWorkTable(QString* error);

// Marks every order without a picture deleted and packs the work table
// (which also drops headers already marked deleted). The instance is closed
// afterwards. False when the table cannot be opened or packed.
bool FilterWorkTable(DBFEdit& table, QString* error);

QString WorkTablePath();
// Deletes the work table; a failure is passed over (the next opening
// replaces it).
void RemoveWorkTable();

}  // namespace signatures

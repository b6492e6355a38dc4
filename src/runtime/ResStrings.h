#pragma once
// The program's string table: every caption, label and message by number.
#include <QString>

// The text of id, or an empty text when the table has no such id.
QString LoadResString(int id);
bool HasResString(int id);

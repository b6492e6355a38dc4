#pragma once
// The per-user settings store of GetSetting and SaveSetting: one store per
// application name, userstore::File(appName), sections and keys as given.
// A store file that is not well formed is never written over: SaveSetting
// and DeleteSetting refuse with a reason, GetSetting gives the default.
#include <QList>
#include <QPair>
#include <QString>

namespace vbsettings {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value,
                 QString* error = nullptr);
// Deletes one key, or the whole section when key is empty.
bool DeleteSetting(const QString& appName, const QString& section, const QString& key = QString(),
                   QString* error = nullptr);
// The keys of a section with their values, in store order.
QList<QPair<QString, QString>> GetAllSettings(const QString& appName, const QString& section);

// Whether the store's file is readable and well formed (or missing).
bool StoreReadable(const QString& appName);

}  // namespace vbsettings

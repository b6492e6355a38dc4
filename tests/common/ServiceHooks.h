#pragma once
// Records messages and the end of the program instead of showing or doing
// them, and fixes the clock; everything goes back when the object goes.
#include <QDateTime>
#include <QStringList>

#include "storage/Clock.h"
#include "storage/IniFile.h"
#include "storage/Messages.h"

struct ServiceHooks {
  QStringList messages;  // "title|text"
  QList<basCommon::MsgIcon> icons;
  int ends = 0;
  QDateTime now{QDate(2003, 8, 5), QTime(14, 7, 9)};

  ServiceHooks() {
    basCommon::SetMessageHook([this](const QString& text, basCommon::MsgIcon icon, const QString& title) {
      messages << title + QLatin1Char('|') + text;
      icons << icon;
    });
    basCommon::SetEndProcessHook([this] { ++ends; });
    basCommon::SetClock([this] { return now; });
  }
  ~ServiceHooks() {
    basCommon::SetMessageHook({});
    basCommon::SetEndProcessHook({});
    basCommon::SetClock({});
  }
  ServiceHooks(const ServiceHooks&) = delete;
  ServiceHooks& operator=(const ServiceHooks&) = delete;
};

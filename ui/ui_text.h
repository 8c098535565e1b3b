#pragma once

#include "model/message.h"

#include <QString>

#include <string>
#include <string_view>

// The interface language of the running program and the conversions between the store's GBK
// texts and Qt strings.
namespace atelion {

Language uiLanguage();
void setUiLanguage(Language language);

QString uiText(const Message &message);
QString uiText(const char *zh, const char *en);

QString fromGbk(std::string_view gbk);
std::string toGbk(const QString &text);

// "新建(&N)..." -> "新建..."
QString withoutAccelerator(QString caption);

} // namespace atelion

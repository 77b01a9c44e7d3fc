#pragma once

#include "FrameworkApi.h"

#include <QLoggingCategory>
#include <QString>

// What the user is told (message boxes, timed notices, the dongle's status texts) also goes
// to the logging category "tambor.notice", off by default, so that a run without a screen
// shows it: QT_LOGGING_RULES="tambor.notice=true".
TAMBOR_API const QLoggingCategory& tamborNotice();

// One line per notice: "<kind>: <text>", line breaks in the text shown as spaces.
TAMBOR_API void logNotice(const char* kind, const QString& text);

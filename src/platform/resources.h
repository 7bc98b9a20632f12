#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string_view>

class QCursor;
class QImage;

// Texts, menus, bitmaps and pointers by number, from the tables in resources/, which are compiled
// in: "engres" and "gerres" hold what has a language, "KVRESRCE" the rest. Any thread, except for
// pointer(). Asking for a number that is missing writes a line that begins with this to the trace.
constexpr std::string_view missingResourceTrace = "Missing resource ";

// "engres" until this is called; call it before any thread starts.
void setLanguageLibrary(const QString& name);

QString text(int id);
std::optional<QString> findText(int id);

QImage bitmap(int id);
QCursor pointer(int id);

// A whole file of the language library, such as a menu.
QString languageFile(const QString& name);

// All the entries of a library.
std::map<int, QString> readResourceTable(const QString& library);

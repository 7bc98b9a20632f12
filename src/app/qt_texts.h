#pragma once

#include <QTranslator>

#include <memory>

// Qt's own texts in the program's language: the key names that menus show beside their items, the
// buttons of its standard dialogs. They stay installed while the result lives; English needs none.
std::unique_ptr<QTranslator> installQtTexts(int language);

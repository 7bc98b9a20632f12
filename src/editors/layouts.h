#pragma once

#include <QBoxLayout>
#include <QGridLayout>

#include <initializer_list>

// A plain window that only holds others.
QWidget* makeHolder(int id);

// These lay the parts out in the holder, which then owns them, and return it. A null part is a gap
// that stretches; in a grid it is an empty cell.
using Parts = std::initializer_list<QWidget*>;

QWidget* asRow(QWidget* holder, Parts parts);
QWidget* asColumn(QWidget* holder, Parts parts);
QWidget* asGrid(QWidget* holder, std::initializer_list<Parts> rows);

// Makes client the whole content of the window, which then has exactly the size that it needs.
void setClient(QWidget& window, QWidget* client);

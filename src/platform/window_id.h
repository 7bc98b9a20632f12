#pragma once

#include <QObject>

// Gives a window, control or action its number, which is also its object name.
template <typename Object>
Object* withId(int id, Object* object)
{
    object->setObjectName(QString::number(id));
    return object;
}

inline int idOf(const QObject& object)
{
    return object.objectName().toInt();
}

#include "cunselectedobjects.h"

#include "objects/cvectorobject.h"

CUnselectedObjects::CUnselectedObjects(const QList<CVectorObject *> &objects) : objects(objects)
{
    states.reserve(objects.size());
    for (CVectorObject *object : objects) {
        states.append(object->state);
        object->state = osIdle;
    }
}

CUnselectedObjects::~CUnselectedObjects()
{
    for (qsizetype i = 0; i < objects.size(); ++i)
        objects.at(i)->state = states.at(i);
}

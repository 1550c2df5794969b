#ifndef CUNSELECTEDOBJECTS_H
#define CUNSELECTEDOBJECTS_H

#include <QList>

class CVectorObject;

// Selection marks are the screen's: what is saved, and what the blurs cut
// their patches from, shows every object unselected while this lives; the
// selection is given back unchanged after.
class CUnselectedObjects
{
public:
    explicit CUnselectedObjects(const QList<CVectorObject *> &objects);
    ~CUnselectedObjects();
    CUnselectedObjects(const CUnselectedObjects &) = delete;
    CUnselectedObjects &operator=(const CUnselectedObjects &) = delete;

private:
    const QList<CVectorObject *> objects;
    QList<int> states;
};

#endif // CUNSELECTEDOBJECTS_H

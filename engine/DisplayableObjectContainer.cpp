/*
 * Holds an ordered list of raw object pointers in which null marks an empty slot. Objects are
 * deleted only by the destructor and clearObjectSlots, and only where ownedByContainer() agrees;
 * the other methods just drop or overwrite pointers. Every method that can alter the list, apart
 * from emptyObjectSlots, raises objectsChanged on entry, even if nothing then changes, and no code
 * here lowers it.
 */
#include "engine/DisplayableObjectContainer.h"

#include <algorithm>

#include "engine/DisplayableObject.h"

DisplayableObjectContainer::~DisplayableObjectContainer()
{
    objectsChanged = true;
    // The size is read again on each pass, so the index stays in range even if a deleted object's
    // destructor alters the list.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        DisplayableObject* object = objects[i];
        objects[i] = nullptr;
        if (object && object->ownedByContainer())
            delete object;
    }
}

unsigned int DisplayableObjectContainer::clearObjectSlots(bool deleteOwned)
{
    objectsChanged = true;
    // Each slot is emptied before its object is deleted, so the destructor may look at the list safely.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        DisplayableObject* object = objects[i];
        objects[i] = nullptr;
        if (object && deleteOwned && object->ownedByContainer())
            delete object;
    }
    return static_cast<unsigned int>(objects.size());
}

void DisplayableObjectContainer::addObject(DisplayableObject* object)
{
    objectsChanged = true;
    objects.push_back(object);
}

bool DisplayableObjectContainer::removeObject(DisplayableObject* object)
{
    objectsChanged = true;
    // Passing null removes the first empty slot.
    const auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end())
        return false;
    objects.erase(found);
    return true;
}

void DisplayableObjectContainer::resizeObjectSlots(int n)
{
    objectsChanged = true;
    objects.resize(static_cast<size_t>(std::max(n, 0)), nullptr);
}

void DisplayableObjectContainer::putObjectAt(int index, DisplayableObject* object)
{
    objectsChanged = true;
    if (index < 0)
        return;
    // With 2 slots, storing at index 4 makes 5, leaving slots 2 and 3 null.
    if (static_cast<size_t>(index) >= objects.size())
        objects.resize(static_cast<size_t>(index) + 1, nullptr);
    objects[static_cast<size_t>(index)] = object;
}

void DisplayableObjectContainer::emptyObjectSlots()
{
    objects.clear();
}

DisplayableObject* DisplayableObjectContainer::getObjectAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= objects.size())
        return nullptr;
    return objects[static_cast<size_t>(index)];
}

#pragma once

#include <vector>

class DisplayableObject;

/// Ordered list of object slots (drawing and event order); deletes the objects it owns when cleared with deletion or
/// destroyed.
class DisplayableObjectContainer
{
public:
    DisplayableObjectContainer() = default;
    DisplayableObjectContainer(const DisplayableObjectContainer&) = delete;
    DisplayableObjectContainer& operator=(const DisplayableObjectContainer&) = delete;
    /// Deletes every object that reports ownedByContainer().
    virtual ~DisplayableObjectContainer();

    /// Empties every slot (the slot count stays), deleting owned objects when deleteOwned; returns the slot count.
    virtual unsigned int clearObjectSlots(bool deleteOwned);

    void addObject(DisplayableObject* object);
    /// Removes the first slot holding object, shifting later slots down; never deletes it.
    bool removeObject(DisplayableObject* object);
    /// Makes the list exactly n slots long; new slots are null, cut objects are not deleted.
    void resizeObjectSlots(int n);
    /// Stores object (or null) in slot index; the list grows when index is past its end, a negative index is ignored.
    void putObjectAt(int index, DisplayableObject* object);
    /// Makes the list zero slots long without deleting anything or setting the changed flag.
    void emptyObjectSlots();
    void markObjectsChanged() { objectsChanged = true; }

    int getObjectCount() const { return static_cast<int>(objects.size()); }
    /// The object in slot index, or null for an empty slot or an index outside the list.
    DisplayableObject* getObjectAt(int index) const;
    bool haveObjectsChanged() const { return objectsChanged; }

protected:
    bool objectsChanged = false;
    // Owning where the object's ownedByContainer() says so; some game objects are owned elsewhere.
    std::vector<DisplayableObject*> objects;
};

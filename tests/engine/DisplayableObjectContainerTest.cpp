/*
 * Checks how a list of display objects fills, shifts, resizes and empties its slots, and which of
 * these steps delete the objects. Each tracked object adds to a shared counter in its destructor,
 * so a test reads the counter to learn what the container deleted. Many objects are also held by a
 * unique_ptr in the test body, which ends before the fixture's container does. Such objects must
 * be out of the slots by then, or the container would be left with dangling pointers.
 */
#include "engine/DisplayableObjectContainer.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/DisplayableObject.h"

namespace
{
/// A container whose changed flag the tests can reset.
class OpenContainer : public DisplayableObjectContainer
{
public:
    using DisplayableObjectContainer::objectsChanged;
};

/// An object that counts its deletions and, when asked, notes what one slot of the list held while it was deleted.
class TrackedObject : public DisplayableObject
{
public:
    // The object has no engine, as nothing here draws it. The counter is kept by reference and
    // must outlive the object.
    explicit TrackedObject(int& deletions, bool owned = true)
        : DisplayableObject(nullptr, 1, 1, true), deletions(deletions)
    {
        containerOwns = owned;
    }
    // Reads the watched slot while the deletion is under way, which shows whether the container
    // emptied the slot before or after it called delete.
    ~TrackedObject() override
    {
        ++deletions;
        if (watched && seenInSlot)
            *seenInSlot = watched->getObjectAt(watchedIndex);
    }

    // Nothing is written to seen until this object is destroyed, so both the container and the
    // pointer behind seen must still exist then.
    void watchSlot(const DisplayableObjectContainer* container, int index, DisplayableObject** seen)
    {
        watched = container;
        watchedIndex = index;
        seenInSlot = seen;
    }

private:
    int& deletions;
    const DisplayableObjectContainer* watched = nullptr;
    int watchedIndex = 0;
    DisplayableObject** seenInSlot = nullptr;
};

class ContainerTest : public testing::Test
{
protected:
    TrackedObject* make(bool owned = true) { return new TrackedObject(deletions, owned); }

    // Declared before the container so that it outlives it: members are destroyed in reverse
    // order, and the container's destructor may delete objects that still count here.
    int deletions = 0;
    OpenContainer container;
};

TEST_F(ContainerTest, ClearingWithoutDeletionEmptiesTheSlotsAndKeepsTheirCount)
{
    std::unique_ptr<TrackedObject> kept[] = {std::unique_ptr<TrackedObject>(make()),
                                             std::unique_ptr<TrackedObject>(make()),
                                             std::unique_ptr<TrackedObject>(make())};
    for (auto& object : kept)
        container.addObject(object.get());

    EXPECT_EQ(container.clearObjectSlots(false), 3u);
    EXPECT_EQ(container.getObjectCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(container.getObjectAt(i), nullptr);
    EXPECT_EQ(deletions, 0);
}

TEST_F(ContainerTest, ClearingWithDeletionDeletesOwnedObjectsAfterEmptyingTheirSlots)
{
    auto notOwned = std::unique_ptr<TrackedObject>(make(false));
    TrackedObject* owned = make();
    container.addObject(make());
    container.addObject(notOwned.get());
    container.addObject(owned);
    // Starts as a non-null pointer, so finding null later proves that the destructor ran its
    // lookup and saw an empty slot.
    DisplayableObject* seen = owned;
    owned->watchSlot(&container, 2, &seen);

    // The result counts the object that is not owned as well: three slots are cleared but two
    // objects are deleted.
    EXPECT_EQ(container.clearObjectSlots(true), 3u);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(container.getObjectCount(), 3);
    EXPECT_EQ(container.getObjectAt(1), nullptr);
}

TEST_F(ContainerTest, RemoveObjectTakesOnlyTheFirstSlotAndShiftsTheRest)
{
    auto a = std::unique_ptr<TrackedObject>(make());
    auto b = std::unique_ptr<TrackedObject>(make());
    container.addObject(a.get());
    container.addObject(b.get());
    container.addObject(a.get());

    // The list a, b, a becomes b, a. The next removal takes the second a, and a third finds none
    // and returns false.
    EXPECT_TRUE(container.removeObject(a.get()));
    ASSERT_EQ(container.getObjectCount(), 2);
    EXPECT_EQ(container.getObjectAt(0), b.get());
    EXPECT_EQ(container.getObjectAt(1), a.get());
    EXPECT_TRUE(container.removeObject(a.get()));
    EXPECT_FALSE(container.removeObject(a.get()));
    EXPECT_EQ(container.getObjectCount(), 1);
    EXPECT_EQ(deletions, 0);
    // Takes b out of the list before its unique_ptr deletes it, since the container would
    // otherwise try to delete it again.
    container.emptyObjectSlots();
}

TEST_F(ContainerTest, ResizeAndPutObjectAtNeverDeleteWhatTheyDrop)
{
    auto a = std::unique_ptr<TrackedObject>(make());
    auto b = std::unique_ptr<TrackedObject>(make());
    container.resizeObjectSlots(3);
    EXPECT_EQ(container.getObjectCount(), 3);
    container.putObjectAt(0, a.get());
    container.putObjectAt(2, b.get());
    EXPECT_EQ(container.getObjectAt(1), nullptr);

    container.putObjectAt(0, nullptr);
    // Shrinking from three slots to one drops b from slot 2, while a has just been replaced by
    // null in slot 0. Neither is deleted, as the counter shows.
    container.resizeObjectSlots(1);
    EXPECT_EQ(container.getObjectCount(), 1);
    EXPECT_EQ(deletions, 0);

    // Past the end the list grows; a negative index is ignored.
    container.putObjectAt(4, a.get());
    EXPECT_EQ(container.getObjectCount(), 5);
    EXPECT_EQ(container.getObjectAt(4), a.get());
    container.putObjectAt(-1, b.get());
    EXPECT_EQ(container.getObjectCount(), 5);
    EXPECT_EQ(container.getObjectAt(-1), nullptr);
    container.emptyObjectSlots();
    EXPECT_EQ(container.getObjectCount(), 0);
}

TEST_F(ContainerTest, EveryChangeButEmptyingSetsTheChangedFlag)
{
    auto object = std::unique_ptr<TrackedObject>(make(false));
    // The cases share one container and run in this order: removeObject needs the object that
    // addObject put in, and putObjectAt needs a slot made by the resize. That slot is already
    // null, so writing null again still counts as a change.
    const struct
    {
        const char* name;
        std::function<void()> change;
        bool sets;
    } cases[] = {
        {"addObject", [&] { container.addObject(object.get()); }, true},
        {"removeObject", [&] { container.removeObject(object.get()); }, true},
        {"resizeObjectSlots", [&] { container.resizeObjectSlots(2); }, true},
        {"putObjectAt", [&] { container.putObjectAt(0, nullptr); }, true},
        {"clearObjectSlots", [&] { container.clearObjectSlots(false); }, true},
        {"markObjectsChanged", [&] { container.markObjectsChanged(); }, true},
        {"emptyObjectSlots", [&] { container.emptyObjectSlots(); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this reset the flag set by one case would carry over and hide a later change
        // that fails to set it.
        container.objectsChanged = false;
        c.change();
        EXPECT_EQ(container.haveObjectsChanged(), c.sets);
    }
}

TEST_F(ContainerTest, DestructionDeletesOwnedObjectsOnly)
{
    auto notOwned = std::unique_ptr<TrackedObject>(make(false));
    {
        DisplayableObjectContainer scoped;
        scoped.addObject(make());
        // An empty slot must not upset the destructor, which has to pass over it and go on to the
        // objects after it.
        scoped.addObject(nullptr);
        scoped.addObject(notOwned.get());
        scoped.addObject(make());
    }
    EXPECT_EQ(deletions, 2);
}
} // namespace

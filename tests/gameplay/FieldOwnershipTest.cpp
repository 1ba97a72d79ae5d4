// The running state owns the ships, viruses, missiles and mines it puts in the engine's list: clearing that list
// with deletion leaves every one of them alive (the sanitizer build would catch a use after a free).
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/screens/EngineState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

using FieldOwnershipTest = RunningStateTest;

TEST_F(FieldOwnershipTest, ClearingTheListWithDeletionLeavesTheRunningStatesObjectsAlive)
{
    playLevel(3);
    iterateAt(1010);
    holdKey(' ');
    iterateAt(1300);
    releaseKey(' ');
    pressKey('m');
    ASSERT_FALSE(running().getLiveMissiles().empty());
    ASSERT_FALSE(running().getLiveMines().empty());
    for (int i = 0; i < engine->getObjectCount(); ++i) {
        EXPECT_FALSE(engine->getObjectAt(i)->ownedByContainer()) << "object " << i;
    }
    const auto viruses = running().getLiveViruses();

    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();

    // Every object is still whole and the running state's: the ships fly the next level.
    EXPECT_EQ(running().getLiveViruses(), viruses);
    EXPECT_EQ(viruses.front()->getCollidables().front(),
              static_cast<CollidableInterface*>(const_cast<Ship*>(running().getShip())));
    EXPECT_EQ(running().getLiveMines().front()->getDrawWidth(), 25);
    playLevel(0);
    holdKey(SDLK_UP);
    iterateAt(2000);
    iterateAt(2100);
    releaseKey(SDLK_UP);
    EXPECT_NE(running().getShip()->getPosY(), RunningState::shipStartY);
    EXPECT_EQ(engine->getObjectAt(engine->getObjectCount() - 1), running().getThrustShip());
}

} // namespace

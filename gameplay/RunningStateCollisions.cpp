// Level play: the viruses and what every collision does to the field, the score and the lives.
#include "gameplay/RunningState.h"

#include <algorithm>

#include "game/ParvoxEngine.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

constexpr int missilePoints = 10;
constexpr int minePoints = 20;

/// Moves the object whose collidable is c from live to the end of dead; returns it, or null when it is not live.
template <typename Object>
Object* moveToDead(CollidableInterface* c, std::vector<Object*>& live, std::vector<Object*>& dead)
{
    const auto found = std::find_if(live.begin(), live.end(),
                                    [c](Object* object) { return static_cast<CollidableInterface*>(object) == c; });
    if (found == live.end()) {
        return nullptr;
    }
    Object* object = *found;
    live.erase(found);
    dead.push_back(object);
    return object;
}

} // namespace

void RunningState::spawnViruses(int count)
{
    for (int i = 0; i < count; ++i) {
        auto* virus =
            new Virus(entrySidePerLevel[levelIndex], this, engine, Virus::imageFileName, true, 0, false, true, true);
        virus->useRandom(&engine->gameRandom());
        virus->choosePath();
        liveViruses.push_back(virus);
        engine->addObject(virus);
        virus->addCollidable(ship.get());
    }
}

void RunningState::addToEveryVirus(CollidableInterface* collidable)
{
    for (Virus* virus : liveViruses) {
        virus->addCollidable(collidable);
    }
}

void RunningState::removeFromEveryVirus(CollidableInterface* collidable)
{
    for (Virus* virus : liveViruses) {
        virus->removeCollidable(collidable);
    }
}

void RunningState::mineHit(CollidableInterface* collidable)
{
    removeFromEveryVirus(collidable);
    if (Mine* mine = moveToDead(collidable, liveMines, deadMines)) {
        mine->requestShownAreaRedraw();
        engine->removeObject(mine);
        engine->markObjectsChanged();
    }
    addPoints(minePoints);
}

void RunningState::missileHit(CollidableInterface* collidable)
{
    retireMissile(collidable, missilePoints);
}

void RunningState::missileGone(CollidableInterface* collidable)
{
    retireMissile(collidable, 0);
}

void RunningState::retireMissile(CollidableInterface* collidable, int points)
{
    removeFromEveryVirus(collidable);
    if (Missile* missile = moveToDead(collidable, liveMissiles, deadMissiles)) {
        missile->requestShownAreaRedraw();
        engine->removeObject(missile);
        engine->markObjectsChanged();
    }
    addPoints(points);
}

void RunningState::shipHit(CollidableInterface*)
{
    if (lives <= 0) {
        return;
    }
    explosionSound.restart();
    --lives;
    resetShip();
}

void RunningState::mineReleased(CollidableInterface*)
{
    mineDropSound.play();
}

void RunningState::virusDestroyed(Virus* virus)
{
    popSound.restart();
    const auto found = std::find(liveViruses.begin(), liveViruses.end(), virus);
    if (found != liveViruses.end()) {
        liveViruses.erase(found);
        virus->clearCollidables();
        deadViruses.push_back(virus);
    }
    virus->requestShownAreaRedraw();
    engine->removeObject(virus);
    engine->markObjectsChanged();
}

void RunningState::addPoints(int points)
{
    // At the top the score stays where it is: a save, a load and the high scores all keep a score up to there.
    score = points > highestScore - score ? highestScore : score + points;
}

#pragma once

/// Sine and cosine for the game's rules (the ship's thrust, the missiles' flight), the same to the last bit on
/// every machine the game runs on. The C libraries of Linux, the browser and Windows each round some results of
/// std::sin and std::cos differently in the last bit, and a recorded game played on another of them would part
/// from the original after a few hundred steps. These use nothing but additions, multiplications and
/// subtractions of doubles, which every one of them rounds alike; their results are within a unit in the last
/// place of the C library's.
double gameSin(double x);
double gameCos(double x);

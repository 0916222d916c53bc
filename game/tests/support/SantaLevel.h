#pragma once

class LevelFixture;

// The level of the Santa scenarios, built on the fixture's new level: ground and strip removed, snow
// boxes (-1600,-100)-(1010,0) and (1190,-100)-(1600,0), a wooden box (450,0)-(650,100), Santa's physics
// point at the origin, present kind 0 #1 at (100,0), house style 0 #1 at (300,60), present kind 1 #2 at
// (-100,0), water over x -450..-250, y -50..250, a save point with its bounds centred at (-650,40),
// thorns over x -1250..-850, y -50..150, the sleigh at (1100,-20) (its wall tops at ground level) with
// its house #7, the sack #7 at (1400,0), the playing area (-1600,1600,1600,-500) and one present needed.
void buildSantaLevel(LevelFixture& fixture);

// Writes the level of the Santa scenarios: make_santa_level FILE [--program FOLDER].
#include "LevelFixtureTool.h"
#include "support/SantaLevel.h"

int main(int argc, char** argv) {
    return runLevelFixtureTool(argc, argv, "make_santa_level", buildSantaLevel);
}

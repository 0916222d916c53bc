/*
 * Starts a game from the main menu by pushing a ContextValley.
 */
#include "level/MyContextMain.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "level/ContextValley.h"

MyContextMain::~MyContextMain() = default;

void MyContextMain::startGame() {
    global->contextManager->pushContext(new ContextValley);
}

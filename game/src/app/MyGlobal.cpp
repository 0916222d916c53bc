/*
 * Pushes the game's first two contexts, the exit promotion below and the main one above.
 */
#include "app/MyGlobal.h"

#include "app/ContextManager.h"
#include "level/MyContextMain.h"
#include "menus/ContextExitPromotion.h"

void MyGlobal::pushFirstContexts() {
    contextManager->pushContext(new ContextExitPromotion);
    contextManager->pushContext(new MyContextMain);
}

#include "app/MyGlobal.h"

#include "app/ContextManager.h"
#include "menus/ContextExitPromotion.h"
#include "menus/ContextMain.h"

void MyGlobal::pushFirstContexts() {
    contextManager->pushContext(new ContextExitPromotion);
    contextManager->pushContext(new ContextMain);
}

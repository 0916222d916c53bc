/*
 * Draws the logo through a child sprite that copies the colour after the base tick and follows the
 * item's matrix; nothing is drawn while the delay is above zero.
 */
#include "menus/LogoItem.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"

LogoItem::LogoItem() {
    logoSprite.setSkin(FIND_RESOURCE(Skin, u"logo:0"));
}

void LogoItem::tick(double time, double dt) {
    FadingSprite::tick(time, dt);
    logoSprite.color = color;
}

void LogoItem::render() {
    if (delay <= 0) {
        logoSprite.render();
    }
}

void LogoItem::update() {
    Renderable::update();
    logoSprite.setMatrixB(&xform);
}

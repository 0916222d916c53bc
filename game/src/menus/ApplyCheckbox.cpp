/*
 * Runs after Checkbox::tick has flipped the value, so the configuration is applied with the new
 * setting.
 */
#include "menus/ApplyCheckbox.h"

#include "app/Global.h"

void ApplyCheckbox::onClick() {
    global->applyConfiguration(-1, -1);
}

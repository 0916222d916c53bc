/*
 * Builds the sound page from controls that are handed pointers straight into the global
 * configuration. There is therefore no copy to write back and none to restore: what remains on
 * leaving is applying the configuration, which onDeactivate() does.
 */
#include "menus/ContextSoundOptions.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/ApplyCheckbox.h"
#include "menus/ChoiceSpinner.h"
#include "menus/OptionScreenLayout.h"
#include "menus/Slider.h"
#include "text/TextTable.h"

ContextSoundOptions::ContextSoundOptions() {
    setUpOptionScreen(*this, StringId::SOUND);
    const TextTable& texts = *ryx->pLanguage;
    GameConfiguration& settings = global->configuration;
    // Five rows are centred on y = 0, from 2 * r down to -2 * r; with a row height of 40 they lie
    // at 80, 40, 0, -40 and -80.
    const auto r = static_cast<float>(rowHeight);
    const ValueRange& quality = GameConfiguration::AUDIO_QUALITY_RANGE;
    addItem(new ChoiceSpinner(V3(VALUE_COLUMN_X, 2 * r, 0.0f), &settings.audioQuality, quality.min,
                              quality.max, StringId::ENUMSOUNDQUALITY0, texts.getText(StringId::SOUNDQUALITY),
                              texts.getText(StringId::SOUNDQUALITYHINT)));
    const ValueRange& sound = GameConfiguration::SOUND_VOLUME_RANGE;
    addItem(new Slider(V3(VALUE_COLUMN_X, r, 0.0f), &settings.soundVolume, sound.min, sound.max,
                       texts.getText(StringId::SOUNDVOLUME), u""));
    const ValueRange& music = GameConfiguration::MUSIC_VOLUME_RANGE;
    addItem(new Slider(V3(VALUE_COLUMN_X, 0.0f, 0.0f), &settings.musicVolume, music.min, music.max,
                       texts.getText(StringId::MUSICVOLUME), u""));
    addItem(new Checkbox(V3(CHECKBOX_COLUMN_X, -r, 0.0f), &settings.bInGameMusic,
                         texts.getText(StringId::INGAMEMUSIC), texts.getText(StringId::INGAMEMUSICHINT)));
    addItem(new ApplyCheckbox(V3(CHECKBOX_COLUMN_X, -2 * r, 0.0f), &settings.bMuteAudio,
                              texts.getText(StringId::MUTEAUDIO), texts.getText(StringId::MUTEAUDIOHINT)));
    addBackButton(*this);
}

void ContextSoundOptions::onDeactivate(bool bFinal) {
    ContextMenu::onDeactivate(bFinal);
    // A deactivation that is not final applies nothing, so the whole configuration is applied
    // once, when the page is left for good.
    if (bFinal) {
        global->applyConfiguration(-1, -1);
    }
}

// The one table of every preference key the game uses: its type, the value a reader assumes
// when the key is absent, who writes it and who reads it. Booleans are ints 0/1. Keys marked
// "level data" are named by level data; their rows stand for a family of keys.
#pragma once

#include <array>
#include <string_view>

// Tells which accessor pair of the preference store a key goes through: in Settings, "Gamma" uses
// getInt and setInt, "NameLevel" uses getString and setString. There is no boolean type, so a flag
// such as "FPS" is an Int row.
enum class PreferenceType { Int, Float, String };

// The views own no text. The rows below point at string literals, which live as long as the
// program; a row built from a temporary std::string would be left dangling. Only `key` takes part
// in findPreferenceKey's lookup, the other members are carried along with the row.
struct PreferenceKey {
  // The exact spelling, and case counts: "firstStartGame" and "FirstStartGame" are two rows with
  // different writers and readers. Angle brackets mark a part that varies, so
  // "<saveName>_password" is a pattern and not a key found in the store.
  std::string_view key;
  // One type for the row, even where the readers differ in the default they assume, as they do for
  // "Sensitivity".
  PreferenceType type;
  // Text for a person, not a value to parse: "Sensitivity" lists two defaults with their readers,
  // and "Language" names the field that supplies its default. Settings passes its own defaults to
  // the getters, so editing this column alone changes nothing there.
  std::string_view whenAbsent;  // "" for an empty string; "none" when no reader assumes one
  // Parentheses give the value written or the occasion. "EndGame" shows why more than one writer
  // matters: PlayerManager sets it to 1 and MainMenu puts it back to 0, which is what makes the
  // credits show once.
  std::string_view writtenBy;
  // Look here before changing a key's meaning or default, since one key can have several readers:
  // "MaskName" is read by the menu chooser, by MaskSkins and by ManiacLogic. "no code" marks a key
  // that is written but not read.
  std::string_view readBy;
  // Also holds the unit or formula where the number needs one. "Gamma" counts in 1/255, so 51 is
  // an opacity of 0.2. "Music" at 0.5 gives 20 log10(0.5), about -6 dB; at 0 the logarithm has no
  // finite value, and the floor makes it -80 dB.
  std::string_view meaning;
};

// The array's length is deduced from the rows, so adding one needs no count; each row must spell
// out PreferenceKey, because a bare braced list would give the compiler no type to deduce. Keys
// are unique, which the lookup relies on, as it stops at the first match. Being inline, the table
// is one object for the whole program, and a row's address is the same in every source file.
inline constexpr std::array kPreferenceKeys = {
    PreferenceKey{"LanguageNum", PreferenceType::Int, "0",
                  "Settings (creation writes it back; ChangeLanguage; SetLanguage), MainMenu.SetLanguage",
                  "Settings (GetTranslatedPhrase assumes 1); voice players: ManiacLogic, MaxLogic, AdeleLogic, "
                  "FP_Controller, DialogSystem, TriggerSpace, Noise, Say; main menu level intro",
                  "interface and voice language: 1 English, anything else Russian"},
    PreferenceKey{"Language", PreferenceType::Int, "the reader's languageId (-1)",
                  "LocalizationUtils (first start: 0 on a Russian system, else 1; SetLanguage; NextLanguage)",
                  "LocalizationUtils", "language index of the newer levels; no language means the system's"},
    PreferenceKey{"firstStartGame", PreferenceType::Int, "the reader's firtStartGame (0)",
                  "LocalizationUtils (1 after the first language detection)", "LocalizationUtils",
                  "language already detected; not \"FirstStartGame\""},
    PreferenceKey{"CurrentLanguage", PreferenceType::Int, "0", "Localization", "Localization",
                  "language of the newer levels' lookup; no language reads as Russian"},
    PreferenceKey{"Localization/Hashtag", PreferenceType::Int, "0", "Localization", "Localization",
                  "1: untranslated phrases get \"#\""},
    PreferenceKey{"Subtitles", PreferenceType::Int, "1", "Settings.SetSubtitles", "Settings, Subtitles",
                  "subtitles on; 0 shows none"},
    PreferenceKey{"isSubtitlesObj", PreferenceType::Int, "0", "Settings.SetSubtitles", "Settings",
                  "subtitle panel object shown"},
    PreferenceKey{"FPS", PreferenceType::Int, "1", "Settings.ActiveFPS", "Settings", "frame-rate display on"},
    PreferenceKey{"Shadows", PreferenceType::Int, "1", "Settings.ActiveShadows", "Settings", "lights marked as casters cast shadows"},
    PreferenceKey{"Gamma", PreferenceType::Int, "0", "Settings.ChangeGamma", "Settings",
                  "brightness overlay opacity in 1/255"},
    PreferenceKey{"Sensitivity", PreferenceType::Float, "1.0 (look pad, classic camera look); 2.0 (newer camera look)",
                  "look pad and camera look sensitivity handlers", "the same components", "look sensitivity"},
    PreferenceKey{"Music", PreferenceType::Float, "1.0", "MusicManager.ChangeVolume", "MusicManager",
                  "music volume 0..1; mixer \"Music\" = 20 log10(volume) dB, at least -80 dB"},
    PreferenceKey{"Effects", PreferenceType::Float, "1.0", "MusicManager.ChangeEffectsVolume", "MusicManager",
                  "effects volume, mixer \"Effects\", the same law"},
    PreferenceKey{"NameLevel", PreferenceType::String, "", "Settings.NextLevel (level name), QuitToMenu and ResetAutoStart (\"menu\")",
                  "Settings (a name that is no level of the build goes to the menu)", "level the main menu starts by itself"},
    PreferenceKey{"LoadLevel", PreferenceType::String, "Level_A", "Settings.RefreshLevel",
                  "LoadingScene, Settings (a name that is no level of the build goes to the menu)",
                  "level the loading screen loads"},
    PreferenceKey{"WinLevelA", PreferenceType::Int, "0", "PlayerManager (1 at the end of Level_A)", "MainMenu", "level finished"},
    PreferenceKey{"WinLevelB", PreferenceType::Int, "0", "PlayerManager (1 at the end of Level_B)", "MainMenu", "level finished"},
    PreferenceKey{"WinLevelC", PreferenceType::Int, "0", "PlayerManager (1 at the end of Level_C)", "a menu entry's unlock", "level finished"},
    PreferenceKey{"WinLevelD", PreferenceType::Int, "0", "PlayerManager (1 at the end of Level_D)", "a menu entry's unlock", "level finished"},
    PreferenceKey{"EndGame", PreferenceType::Int, "0", "PlayerManager (1 at the end of Level_C or Level_D); MainMenu (0)",
                  "MainMenu", "show the credits panel once"},
    PreferenceKey{"MaxAlive", PreferenceType::Int, "0", "PlayerManager at the end of Level_B (1 good, 0 bad ending)",
                  "PlayerManager", "the character Max survived"},
    PreferenceKey{"FirstLanguage", PreferenceType::Int, "0", "MainMenu.SetLanguage (1)", "MainMenu",
                  "language chosen; while 0 the language panel opens"},
    PreferenceKey{"Privacy", PreferenceType::Int, "0", "a preference-flag component of the level data", "MainMenu",
                  "while 0 the privacy panel opens"},
    PreferenceKey{"Statistic", PreferenceType::Int, "none", "MainMenu.SetStatisticPref", "no code",
                  "the player's answer on usage statistics"},
    PreferenceKey{"FirstStartGame", PreferenceType::Int, "0", "FirstStartGame component (1 when its level starts)",
                  "MainMenu level loading", "which continue panel shows after loading"},
    PreferenceKey{"HelpHint", PreferenceType::Int, "0", "Helper (1 on first creation)", "Helper", "the help hint was shown once"},
    PreferenceKey{"LockBoxPassword", PreferenceType::String, "", "LockBox (made on first creation)", "LockBox",
                  "the lock box's code"},
    PreferenceKey{"TerminalPassword", PreferenceType::String, "", "Terminal", "Terminal", "the terminal's code"},
    PreferenceKey{"<saveName>_password", PreferenceType::String, "", "CodeLock.SavePassword", "CodeLock.LoadPassword",
                  "a code lock's code; saveName is level data"},
    PreferenceKey{"MaskName", PreferenceType::String, "GasMask", "ManiacMask.Choose", "ManiacMask, MaskSkins, ManiacLogic",
                  "chosen maniac mask"},
    PreferenceKey{"SkinName", PreferenceType::String, "ClassicSkin", "ManiacSkin.Choose", "ManiacSkin, MaskSkins, ManiacLogic",
                  "chosen maniac skin"},
    PreferenceKey{"<PlayerPrefForEnable>", PreferenceType::Int, "0",
                  "MaskOfManiac.TakeMask, PlayerManager's fast-finish reward, or the key's owner (\"WinLevelA\")",
                  "ManiacMask, ManiacSkin, MainMenu", "a cosmetic or a menu entry unlocked (level data)"},
    PreferenceKey{"<MaskName>", PreferenceType::Int, "0", "MaskOfManiac.TakeMask (1)", "MaskOfManiac (hidden when 1)",
                  "that collectible mask was found (level data)"},
    PreferenceKey{"Pumpkin", PreferenceType::Int, "0", "a preference-flag component of the level data", "CounterPumpkin",
                  "collection completed"},
    PreferenceKey{"Fish", PreferenceType::Int, "0", "a preference-flag component of the level data", "CounterFish",
                  "collection completed"},
    PreferenceKey{"Gift", PreferenceType::Int, "0", "a preference-flag component of the level data", "CounterGift",
                  "collection completed"},
    PreferenceKey{"CountPumpkin", PreferenceType::Int, "0", "CounterPumpkin (+1 per item)", "CounterPumpkin", "items collected"},
    PreferenceKey{"CountFish", PreferenceType::Int, "0", "CounterFish (+1 per item)", "CounterFish", "items collected"},
    PreferenceKey{"CountGift", PreferenceType::Int, "0", "CounterGift (+1 per item)", "CounterGift", "items collected"},
    PreferenceKey{"Pumpkin_Item_<n>", PreferenceType::Int, "none", "the collectible when taken (1)",
                  "the collectible when its level starts", "that collectible is gone"},
    PreferenceKey{"Fish_Item_<n>", PreferenceType::Int, "none", "the collectible when taken (1)",
                  "the collectible when its level starts", "that collectible is gone"},
    PreferenceKey{"Gift_Item_<n>", PreferenceType::Int, "none", "the collectible when taken (1)",
                  "the collectible when its level starts", "that collectible is gone"},
    PreferenceKey{"<playerPrefKey>", PreferenceType::Int, "none", "EventPlayerPref.StartEvent (1, then a flush)",
                  "EventPlayerPref when its level starts (presence only)", "a one-time scripted event happened"},
};

// The row of a key, or null.
constexpr const PreferenceKey* findPreferenceKey(std::string_view key) {
  // Whole keys are compared, so "Language" passes over the "LanguageNum" row before it and finds
  // its own. The loop variable must stay a reference: the function returns its address, and a copy
  // would be gone by then. The returned row lives as long as the program.
  for (const PreferenceKey& row : kPreferenceKeys)
    if (row.key == key) return &row;
  // Reached for an unlisted key and also for a real member of a family: "Pumpkin_Item_3" is not
  // equal to the text "Pumpkin_Item_<n>". A caller has to check for null and cannot take it to
  // mean that the game does not use the key.
  return nullptr;
}

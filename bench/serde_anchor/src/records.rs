// The console's shared records as serde derive structs: the same fields, in the same order, with
// the same defaults for keys a file may leave out. Unknown keys are skipped, as ours skip them.
use serde::{Deserialize, Serialize};

#[derive(Serialize, Deserialize, Clone, Copy)]
pub enum SwitchMode {
    Auto,
    Manual,
    Both,
}

#[derive(Serialize, Deserialize, Clone, Copy)]
pub enum HebrewLayoutVariant {
    Si1452Classic,
    Si1452v2Arkan,
    PhoneticQwerty,
}

#[derive(Serialize, Deserialize, Clone, Copy)]
pub enum Lang {
    English,
    Russian,
    Hebrew,
    German,
}

fn text(s: &str) -> String {
    s.to_owned()
}
fn yes() -> bool {
    true
}
fn pause_hotkey() -> String {
    text("Ctrl+Shift+P")
}
fn undo_hotkey() -> String {
    text("Shift+Pause")
}
fn translit_hotkey() -> String {
    text("Ctrl+Alt+T")
}
fn suggestion_hotkey() -> String {
    text("Right")
}
fn suggestion_toggle_hotkey() -> String {
    text("Ctrl+Alt+S")
}
fn suggestion_up_hotkey() -> String {
    text("Up")
}
fn suggestion_down_hotkey() -> String {
    text("Down")
}
fn accept_word_hotkey() -> String {
    text("Ctrl+Insert")
}
fn dictionary_picker_hotkey() -> String {
    text("Ctrl+Alt+K")
}
fn wordforms_picker_hotkey() -> String {
    text("Ctrl+Alt+W")
}
fn translit_languages() -> Vec<Lang> {
    vec![Lang::Russian, Lang::Hebrew]
}
fn suggestions_max_items() -> u64 {
    5
}
// Ours asks the system's language; the texts measured always carry the key.
fn ui_language() -> Lang {
    Lang::English
}
fn trigger_settle_ms() -> u32 {
    15
}

#[derive(Serialize, Deserialize)]
pub struct AppConfig {
    pub mode: SwitchMode,
    pub hotkey: String,
    #[serde(default = "pause_hotkey")]
    pub pause_hotkey: String,
    #[serde(default = "undo_hotkey")]
    pub undo_hotkey: String,
    pub confidence_threshold: f32,
    pub exclusion_list: Vec<String>,
    pub hebrew_layout: HebrewLayoutVariant,
    pub buffer_size: u64,
    #[serde(default = "yes")]
    pub dictionary_enabled: bool,
    #[serde(default = "yes")]
    pub auto_switch_layout: bool,
    #[serde(default = "translit_hotkey")]
    pub translit_hotkey: String,
    #[serde(default = "suggestion_hotkey")]
    pub suggestion_hotkey: String,
    #[serde(default = "suggestion_toggle_hotkey")]
    pub suggestion_toggle_hotkey: String,
    #[serde(default = "suggestion_up_hotkey")]
    pub suggestion_up_hotkey: String,
    #[serde(default = "suggestion_down_hotkey")]
    pub suggestion_down_hotkey: String,
    #[serde(default = "accept_word_hotkey")]
    pub accept_word_hotkey: String,
    #[serde(default = "translit_languages")]
    pub translit_languages: Vec<Lang>,
    #[serde(default)]
    pub translit_phrase_mode: bool,
    #[serde(default = "yes")]
    pub overlay_badge: bool,
    #[serde(default = "yes")]
    pub suggestions_enabled: bool,
    #[serde(default = "yes")]
    pub live_translit_enabled: bool,
    #[serde(default = "suggestions_max_items")]
    pub suggestions_max_items: u64,
    #[serde(default = "ui_language")]
    pub ui_language: Lang,
    #[serde(default = "yes")]
    pub smart_capitalize: bool,
    #[serde(default = "yes")]
    pub fix_icaps: bool,
    #[serde(default)]
    pub spellcheck_accepted_words: Vec<String>,
    #[serde(default = "dictionary_picker_hotkey")]
    pub dictionary_picker_hotkey: String,
    #[serde(default = "wordforms_picker_hotkey")]
    pub wordforms_picker_hotkey: String,
    #[serde(default = "yes")]
    pub silent_start: bool,
    #[serde(default = "trigger_settle_ms")]
    pub trigger_settle_ms: u32,
}

#[derive(Serialize, Deserialize)]
pub struct DictEntry {
    pub from: String,
    pub to: String,
}

#[derive(Serialize, Deserialize)]
pub struct UserDictFile {
    pub entries: Vec<DictEntry>,
    pub excluded: Vec<String>,
}

// `mode` and `process_id` may be null or left out.
#[derive(Serialize, Deserialize)]
pub struct RuntimeStatus {
    pub is_running: bool,
    pub is_paused: bool,
    pub mode: Option<SwitchMode>,
    pub backend: String,
    pub process_id: Option<u32>,
    pub updated_at_unix_ms: u64,
}

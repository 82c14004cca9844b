// Entry points of the settings, editor and dictionary views that the shell calls. main.js fills them in,
// so the shell itself never imports those views.
export const view_hooks = {
  populate_settings_form() {},
  render_excluded_processes() {},
  render_dictionary_entries() {},
  render_accepted_words() {},
  render_excluded_terms() {},
  async load_running_processes() {},
};

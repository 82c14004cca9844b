/*
 * Connects the user dictionary's load and save commands to the dictionary API; load takes no
 * argument and answers with the file encoded as JSON.
 */
#include "commands/dictionary_commands.hpp"

#include "commands/command_reply.hpp"
#include "tq/api/dict_records.hpp"
#include "tq/api/user_dictionary.hpp"

namespace tq::pro {

void run_load_user_dictionary(const webview::InvokeRequest& request, const LaunchOptions& options) {
  run_without_args<&api::load_user_dictionary, &api::UserDictFile::to_json>(request, options);
}

void run_save_user_dictionary(const webview::InvokeRequest& request, const LaunchOptions&) {
  // The argument is decoded from JSON first; if decoding fails, the request is rejected and
  // nothing is saved.
  run_with_argument<&api::UserDictFile::from_json, &api::save_user_dictionary>(request, "save_user_dictionary",
                                                                               save_user_dictionary_key);
}

}  // namespace tq::pro

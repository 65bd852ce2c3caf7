/*
 * Answers the metadata command by copying the four fixed AppMetadata texts into a JSON object
 * under their field names.
 */
#include "bridge/app_metadata.h"

namespace tomiza::host {

CommandValue get_app_metadata() {
    const AppMetadata metadata;
    CommandValue answer = CommandValue::object();
    answer["app_name"] = metadata.app_name;
    answer["bundle_id"] = metadata.bundle_id;
    answer["version"] = metadata.version;
    answer["copyright"] = metadata.copyright;
    return answer;
}

}  // namespace tomiza::host

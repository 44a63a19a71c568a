// The settings reference as the Markdown page docs/product-settings.md. The
// build target product_settings_doc writes it; a test fails while the committed
// page differs from what the table gives.
#pragma once

#include <string>

namespace maker {

[[nodiscard]] std::string SettingsReferenceMarkdown();

}  // namespace maker

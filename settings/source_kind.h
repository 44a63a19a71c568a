// Where a record reader or writer takes its values from. Only INI files exist;
// any other kind reads and writes nothing and reports 0, as the records' callers expect.
#pragma once

namespace settings {

enum class SourceKind { IniFile = 0, None = 1 };

enum class Flush { No, Yes };

}  // namespace settings

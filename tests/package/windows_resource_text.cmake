# SPDX-License-Identifier: GPL-3.0-or-later
# resource_text(TEXT OUT): TEXT as windres -O rc writes a version information's value back,
# quoted: L"..." with \xNNNN for each character beyond ASCII, or "..." for ASCII alone.
function(resource_text text out)
    execute_process(
        COMMAND python3 -c [[
import sys
text = sys.argv[1]
spelt = "".join(c if ord(c) < 128 else "\\x%04x" % ord(c) for c in text)
print(("L" if spelt != text else "") + '"' + spelt + '"', end="")
]] "${text}"
        OUTPUT_VARIABLE spelt COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${spelt}" PARENT_SCOPE)
endfunction()

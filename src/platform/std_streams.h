// Facts about the standard streams that the command line needs.
#pragma once

/// True when standard error is a terminal.
bool StandardErrorIsTerminal();

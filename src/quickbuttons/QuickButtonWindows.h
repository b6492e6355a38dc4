#pragma once
// Registers the PC setup window and the import QuickButton window with the
// form registry.
void RegisterQuickButtonWindows();

#pragma once
// Registers the record editors under their window names.
void RegisterEditingWindows();

#pragma once
// Registers the viewer windows with the form registry.
void RegisterViewingWindows();

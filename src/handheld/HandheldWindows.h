#pragma once
// Registers the handheld windows (download, clear, installation, HotSync
// user chooser) and fills the main window's "Update PC Hotsync Users".
void RegisterHandheldWindows();

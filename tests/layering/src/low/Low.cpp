namespace low {
// The owner writes its own state.
void Own() { low::State().Flag = false; }
void OwnFolders() { const_cast<FolderPaths&>(low::Folders()).Path = "y"; }
}  // namespace low

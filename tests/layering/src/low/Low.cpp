namespace low {
// The owner writes its own state.
void Own() { low::State().Flag = false; }
}  // namespace low

// Placeholder until the first files of this subsystem land.

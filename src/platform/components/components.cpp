// Placeholder until the component library's first files land.

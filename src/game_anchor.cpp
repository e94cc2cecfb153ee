// Keeps the game archive non-empty while its folders fill up.

// Holds the precompiled headers that every test program of one kind reuses.

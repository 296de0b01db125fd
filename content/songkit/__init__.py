"""Tools that make Zarvello's own songs: arrangements, charts, audio, pictures and catalogue."""

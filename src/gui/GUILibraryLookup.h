#pragma once

class Font;
class Texture;
class VeskoAnimation;

// Resources of the DataLibrary looked up by path for GUI objects. An entry
// counts only when it is of the kind asked for, judged by the deleter it was
// stored with; anything else (or nothing) gives NULL.
Texture* FindLibraryTexture(const char* path);
Font* FindLibraryFont(const char* path);
VeskoAnimation* FindLibraryAnimation(const char* path);

// Joins two texts into buffer; false (and buffer empty) when the result
// would not fit in size bytes.
bool JoinPath(char* buffer, unsigned size, const char* first, const char* second);

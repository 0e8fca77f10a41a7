#pragma once
// The four services the game needs from its host, beyond the engine. On the phone they forward to the
// Java host activity (jni/); the desktop program and the tests link their own implementations. All are
// called on the main thread and report nothing back but getLanguage's text. C linkage, so that every host
// can provide them from any language and the phone's library exports them under their plain names.
extern "C" {
// Asks the host for a full-screen advertisement at a named placement ("gamegift").
void showFullAds(const char* placement);
// Closes the application.
void finish();
// Opens a web, store or mail link in the matching app.
void openURLJNI(const char* url);
// The device locale as language_COUNTRY ("zh_TW"); empty when the host cannot tell. Never null: the text
// belongs to the host and stays valid until the next call.
const char* getLanguage();
}

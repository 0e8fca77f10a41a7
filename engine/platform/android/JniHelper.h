#pragma once
// The engine's access to the Java VM: the VM stored at library load, the calling thread's JNIEnv
// (attaching the thread when needed) and method look-ups that never leave a Java exception pending.
// Static only. Callers own the local class reference a look-up returns and must delete it.
#include <jni.h>

#include <optional>
#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // The calling thread's environment, or null when there is no VM or the thread cannot attach.
    static JNIEnv* env();
    // Finds a static method by class name ("org/wobblet/game/WobbletActivity"), name and signature.
    // False (and nothing pending) when the class or method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // Finds an instance method on the class of an object. False (and nothing pending) when missing.
    static bool getMethodInfo(JniMethodInfo& info, jobject object, const char* methodName,
                              const char* signature);
    // Clears a pending Java exception and logs what it was; true when there was one.
    static bool clearPendingException(JNIEnv* env);
    // Clears a pending Java exception without logging it and says what it was; nothing when none was.
    static std::optional<std::string> takePendingException(JNIEnv* env);
    // The Java string's characters as UTF-8; empty for null. Deletes nothing.
    static std::string toStdString(JNIEnv* env, jstring text);
};

} // namespace engine

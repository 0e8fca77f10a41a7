# Checks that the JNI library is what a phone loads: the asset manager's and liblog's functions undefined
# in it, to be found in libandroid.so and liblog.so, which it names as needed with libGLESv2.
# Run as: cmake -DLIBRARY=... -DNM=... -DREADELF=... -P CheckJniLibrary.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY} OUTPUT_VARIABLE undefined RESULT_VARIABLE nm_failed)
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE readelf_failed)
if(nm_failed OR readelf_failed)
    message(FATAL_ERROR "cannot read the symbols of ${LIBRARY}")
endif()
set(problems "")
foreach(symbol IN ITEMS AAssetManager_fromJava AAssetManager_open AAsset_getLength AAsset_read AAsset_close
                        __android_log_print __android_log_write)
    if(NOT undefined MATCHES " U ${symbol}\n")
        string(APPEND problems "  ${symbol} is not left undefined\n")
    endif()
endforeach()
foreach(needed IN ITEMS libGLESv2.so libandroid.so liblog.so)
    if(NOT dynamic MATCHES "\\[${needed}")
        string(APPEND problems "  ${needed} is not needed\n")
    endif()
endforeach()
if(problems)
    message(FATAL_ERROR "${LIBRARY} is not what a phone would load:\n${problems}")
endif()
message(STATUS "${LIBRARY}: asset and log functions undefined, libGLESv2, libandroid and liblog needed")

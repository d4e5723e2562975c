// SavePeer: the progress save file as Mono's BinaryFormatter writes and reads
// it, with the game's own classes, for the interop tests in
// tests/progress/SaveInteropTests.cpp.
//   mono SavePeer.exe write DIR     DIR/NAME.bin (a save) + DIR/NAME.txt (what it holds) per case
//   mono SavePeer.exe read FILE...  "== FILE" then what the save holds, or "ERROR: message"
// "What it holds": "last N", then "i: null" or
// "i: Index IsClear TminBits TmaxBits TaveBits Mmin Mmax Mave" per element, floats as hex bits.
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public class TovStageInfo {
    public int Index = 1;
    public bool IsClear = false;
    public float TimesToClearMin = float.MaxValue;
    public float TimesToClearMax = float.MinValue;
    public float TimesToClearAve = float.MinValue;
    public int MovesToClearMin = int.MaxValue;
    public int MovesToClearMax = int.MinValue;
    public int MovesToClearAve = int.MinValue;
}

[Serializable] public class TovDataHandler_Save { public int LastStageIndex; public TovStageInfo[] StageInfoAll; }

// Files from the game name the game's library; map any library to ours.
sealed class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        return typeof(SavePeer).Assembly.GetType(typeName, true);
    }
}

public static class SavePeer {
    public static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "write") return Write(args[1]);
            if (args.Length >= 1 && args[0] == "read") { for (int i = 1; i < args.Length; ++i) Read(args[i]); return 0; }
        } catch (Exception e) {
            Console.Error.WriteLine("peer failed: " + e);
            return 1;
        }
        Console.Error.WriteLine("usage: write DIR | read FILE...");
        return 2;
    }

    static float Bits(uint bits) { return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0); }

    static TovStageInfo[] Fresh(int stages) {
        var records = new TovStageInfo[stages + 1];
        for (int i = 0; i <= stages; ++i) records[i] = new TovStageInfo { Index = i == 0 ? 1 : i };
        return records;
    }

    static TovStageInfo Cleared(int index, float tMin, float tMax, float tAve, int mMin, int mMax, int mAve) {
        return new TovStageInfo { Index = index, IsClear = true, TimesToClearMin = tMin, TimesToClearMax = tMax,
                                  TimesToClearAve = tAve, MovesToClearMin = mMin, MovesToClearMax = mMax, MovesToClearAve = mAve };
    }

    static int Write(string dir) {
        Save(dir, "fresh", new TovDataHandler_Save { LastStageIndex = 1, StageInfoAll = Fresh(5) });

        var played = Fresh(5);
        played[1] = Cleared(1, 12.5f, 40f, 12.5f, 7, 19, 7);
        played[2] = Cleared(2, Bits(0x00000001), Bits(0x7f7fffff), Bits(0x80000000), 0, int.MaxValue, int.MinValue);
        played[4] = Cleared(4, Bits(0x7fc12345), Bits(0x7f800000), Bits(0xff800000), -5, 3, 1);
        Save(dir, "played", new TovDataHandler_Save { LastStageIndex = 4, StageInfoAll = played });

        var shared = Fresh(5);
        shared[3] = Cleared(3, 9f, 9f, 9f, 2, 2, 2);
        shared[5] = shared[3];  // one object at two positions: a reference in the stream
        Save(dir, "shared", new TovDataHandler_Save { LastStageIndex = 3, StageInfoAll = shared });

        var shorter = Fresh(2);
        shorter[2] = Cleared(2, 1f, 2f, 1f, 3, 4, 3);
        Save(dir, "shorter", new TovDataHandler_Save { LastStageIndex = 2, StageInfoAll = shorter });

        var holes = Fresh(5);
        holes[2] = null;
        holes[3] = null;
        holes[4] = Cleared(4, 5f, 5f, 5f, 5, 5, 5);
        Save(dir, "holes", new TovDataHandler_Save { LastStageIndex = 5, StageInfoAll = holes });

        Save(dir, "longer", new TovDataHandler_Save { LastStageIndex = 1, StageInfoAll = Fresh(7) });
        Save(dir, "noarray", new TovDataHandler_Save { LastStageIndex = 2, StageInfoAll = null });
        return 0;
    }

    static void Save(string dir, string name, TovDataHandler_Save save) {
        using (var stream = File.Create(Path.Combine(dir, name + ".bin"))) new BinaryFormatter().Serialize(stream, save);
        File.WriteAllText(Path.Combine(dir, name + ".txt"), Describe(save));
    }

    static void Read(string path) {
        Console.Out.Write("== " + path + "\n");
        try {
            using (var stream = File.OpenRead(path)) {
                var formatter = new BinaryFormatter();
                formatter.Binder = new AnyLibraryBinder();
                Console.Out.Write(Describe((TovDataHandler_Save)formatter.Deserialize(stream)));
            }
        } catch (Exception e) {
            Console.Out.Write("ERROR: " + e.GetType().Name + ": " + e.Message.Replace("\n", " ") + "\n");
        }
    }

    static string Hex(float value) { return BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8"); }

    static string Describe(TovDataHandler_Save save) {
        var text = new StringBuilder("last " + save.LastStageIndex + "\n");
        if (save.StageInfoAll == null) return text.Append("no records\n").ToString();
        for (int i = 0; i < save.StageInfoAll.Length; ++i) {
            var r = save.StageInfoAll[i];
            text.Append(i + ": ");
            if (r == null) { text.Append("null\n"); continue; }
            text.Append(r.Index + " " + (r.IsClear ? "True" : "False") + " " + Hex(r.TimesToClearMin) + " " +
                        Hex(r.TimesToClearMax) + " " + Hex(r.TimesToClearAve) + " " + r.MovesToClearMin + " " +
                        r.MovesToClearMax + " " + r.MovesToClearAve + "\n");
        }
        return text.ToString();
    }
}
